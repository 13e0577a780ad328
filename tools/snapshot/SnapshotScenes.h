#pragma once
#include "runtime/DisplayObject.h"

#include <functional>
#include <string>
#include <vector>

namespace snapshot {

// Builds a scene laid out for a screen of the given size.
using SnapshotBuilder = std::function<velmora::rt::DisplayObjectPtr(double screenW, double screenH)>;
// Runs after the scene is on the stage, before the shot: taps, waits, state changes.
using SnapshotPrepare = std::function<void(velmora::rt::DisplayObject& scene)>;

struct SnapshotScene {
    std::string name;
    SnapshotBuilder build;
    SnapshotPrepare prepare;
    double settleMs = 0; // frames run before the shot, after prepare and the steps
};

// Registers (or replaces) a scene under `name`; a static SnapshotRegistrar does it at start-up.
void registerSnapshotScene(const std::string& name, SnapshotBuilder build, SnapshotPrepare prepare = {},
                           double settleMs = 0);
const SnapshotScene* findSnapshotScene(const std::string& name);
std::vector<std::string> snapshotSceneNames(); // sorted, "runtimeTest" among them

struct SnapshotRegistrar {
    SnapshotRegistrar(const std::string& name, SnapshotBuilder build, SnapshotPrepare prepare = {},
                      double settleMs = 0) {
        registerSnapshotScene(name, std::move(build), std::move(prepare), settleMs);
    }
};

// What happens between building and the shot, in order: a press and release at a stage point, or
// frames for a while at 60 per second.
struct SnapshotStep {
    enum class Kind { Tap, Wait } kind = Kind::Wait;
    double x = 0, y = 0;
    double ms = 0;
};

// Starts App afresh on a manual clock with a stage of w x h, puts the scene on it and runs prepare,
// the steps and the settle time. Answers the scene, or nullptr (with a trace) for an unknown name or
// a builder that made nothing. The clock ends at `clockMs` when given.
velmora::rt::DisplayObjectPtr stageSnapshotScene(const std::string& name, double w, double h,
                                                 const std::vector<SnapshotStep>& steps = {},
                                                 double* clockMs = nullptr);

// The runtime's own parts in one picture.
velmora::rt::DisplayObjectPtr buildRuntimeTestScene(double screenW, double screenH);

} // namespace snapshot
