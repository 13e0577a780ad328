#pragma once
#include "export/IDocument.h"

namespace velmora {

// The engine's built-in views. The generated documents are used when the build has them; otherwise
// a plain stand-in with the same objects in the same order and no pictures, so the engine runs.
IDocumentPtr makeInventoryView();
IDocumentPtr makeLevelNumberView();

// The object of that name in a document, or null.
InteractiveSpritePtr findObject(const IDocument& document, const std::string& name);

} // namespace velmora
