/*
 * Unpacks the pictures of an in-memory zip into a map from entry name to encoded bytes, using
 * libzip. A failure to open or list the archive ends the read with a reason in error, while a bad
 * entry only costs that entry. The size limits are checked against bytes really unpacked, chunk by
 * chunk.
 */
#include "util/packageFormats/AssetLibrary.h"

#include "runtime/Trace.h"

#include <zip.h>

#include <cstdio>
#include <memory>

namespace velmora {

namespace {

// Case-sensitive, and the name must be longer than the suffix, so a bare ".png" is refused.
bool isPictureName(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        const std::size_t n = std::char_traits<char>::length(suffix);
        return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
    };
    return endsWith(".png") || endsWith(".jpg");
}

struct ZipCloser {
    // Discard closes the archive without writing anything back.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

std::optional<AssetLibrary> AssetLibrary::read(const std::uint8_t* data, std::size_t size, std::string& error,
                                               const std::string& what) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 leaves the buffer with the caller: libzip neither copies nor frees it, so data must
    // stay valid until the archive closes at the end of this function.
    zip_source_t* source = zip_source_buffer_create(size ? data : nullptr, size, 0, &zerr);
    if (!source) {
        error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &zerr));
    if (!archive) {
        // Copied before zip_error_fini, which releases the text.
        error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        // Only a successful open takes over the source; after a failed one it must be freed here.
        zip_source_free(source);
        return std::nullopt;
    }
    zip_error_fini(&zerr);

    AssetLibrary library;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) {
        error = "cannot list the entries";
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(count) > maxEntries)
        rt::Trace::warning("packages", what, ": more than ", maxEntries, " entries, the rest skipped");
    const zip_uint64_t limit = std::min<zip_uint64_t>(static_cast<zip_uint64_t>(count), maxEntries);
    std::size_t total = 0;
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (zip_uint64_t i = 0; i < limit; ++i) {
        const char* rawName = zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS);
        if (!rawName) continue;
        std::string name(rawName);
        // Of several entries with one name, the first that could be read is kept.
        if (!isPictureName(name) || library._entries.count(name)) continue;

        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), i, 0));
        if (!file) {
            rt::Trace::warning("packages", what, ": cannot open entry ", name, ": ",
                               zip_strerror(archive.get()));
            continue;
        }
        // Grown as the bytes arrive, so a lying header allocates nothing it does not deliver.
        std::vector<std::uint8_t> bytes;
        bool ok = true;
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
            if (n < 0) {
                rt::Trace::warning("packages", what, ": cannot read entry ", name, ": ",
                                   zip_file_strerror(file.get()));
                ok = false;
                break;
            }
            if (n == 0) break;
            // Checked before the chunk is added, so bytes never outgrows either limit; reaching a
            // limit exactly is still allowed.
            if (bytes.size() + static_cast<std::size_t>(n) > maxEntrySize ||
                total + bytes.size() + static_cast<std::size_t>(n) > maxTotalSize) {
                rt::Trace::warning("packages", what, ": entry ", name, " is too large, skipped");
                ok = false;
                break;
            }
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
        }
        if (!ok) continue;
        // Only entries that are kept count towards the total.
        total += bytes.size();
        library._entries.emplace(std::move(name), std::move(bytes));
    }
    return library;
}

} // namespace velmora
