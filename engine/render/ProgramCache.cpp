/*
 * Saves linked shader programs as files and hands them back to GL on a later start. Both
 * directions build one key from the driver string and the two sources; its hash names the file,
 * and the key stored inside the file decides whether it matches. Each load that links and each
 * store that succeeds marks its file as used, and forgetUnused relies on those marks, so it has to
 * run after the last program is built. A failure on any path just means that the program is
 * compiled from source.
 */
#include "engine/render/ProgramCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/core/AtomicWrite.h"
#include "engine/core/FileBytes.h"
#include "engine/core/FileLimits.h"
#include "engine/core/Log.h"

namespace fl::render {

namespace {

// An entry: the magic, the key's length and the key itself (compared whole,
// so that two sources sharing a file name never swap programs), the
// binary's format, then the binary to the end of the file.
constexpr char kMagic[8] = {'F', 'L', 'P', 'R', 'O', 'G', '1', '\n'};

// Works byte by byte as unsigned char, so bytes over 127 are not sign-extended, and the product
// wraps at 64 bits. The hash only picks a file name; a collision is caught by the key comparison
// in readProgramEntry.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// GL can hold several error flags and returns one per call, hence the loop.
void clearGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Writes the value's bytes in the machine's own order; take reads them back the same way.
template <class T> void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Needs `at` to be no larger than the input, or the unsigned subtraction would wrap. On too few
// bytes it leaves both `at` and `value` as they were.
template <class T> bool take(const std::vector<uint8_t>& in, size_t& at, T& value) {
    if (in.size() - at < sizeof value) return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

// Only files that start as our entries do are ever removed: the folder may
// be a symlink to one that holds other programs' files.
bool isEntry(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a link inside the folder is never taken for an
    // entry.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(p, ec))) return false;
    char head[sizeof kMagic] = {};
    std::ifstream in(p, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == static_cast<std::streamsize>(sizeof head) && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

}  // namespace

// With a key of 100 bytes the binary starts at 8 + 4 + 100 + 4 = 116. A file of exactly 116 bytes
// has no binary and is refused.
std::optional<ProgramEntry> readProgramEntry(const std::vector<uint8_t>& bytes, std::string_view key) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    size_t at = sizeof kMagic;
    uint32_t keySize = 0;
    ProgramEntry entry;
    // The length checks must come before memcmp, which would otherwise read past the end of a
    // cut-off file.
    if (!take(bytes, at, keySize) || keySize != key.size() || bytes.size() - at < keySize ||
        std::memcmp(bytes.data() + at, key.data(), keySize) != 0)
        return std::nullopt;
    at += keySize;
    if (!take(bytes, at, entry.format) || at == bytes.size()) return std::nullopt;
    entry.binaryAt = at;
    return entry;
}

ProgramCache::ProgramCache(std::filesystem::path folder) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A context that does not know this query raises an error and leaves formats at 0, which keeps
    // the cache off.
    clearGlErrors();
    if (formats <= 0 || folder.empty()) return;
    folder_ = std::move(folder);
    driver_ = glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" + glString(GL_VERSION);
}

std::string ProgramCache::key(const std::string& vertex, const std::string& fragment) const {
    std::string k = driver_;
    // The zero bytes keep the parts apart: without them the sources "ab" and "c" would give the
    // same key as "a" and "bc".
    k += '\0';
    k += vertex;
    k += '\0';
    k += fragment;
    return k;
}

std::filesystem::path ProgramCache::fileFor(const std::string& vertex, const std::string& fragment) const {
    return fileForKey(key(vertex, fragment));
}

std::filesystem::path ProgramCache::fileForKey(const std::string& k) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(fnv1a(k)));
    return folder_ / name;
}

bool ProgramCache::load(GLuint program, const std::string& vertex, const std::string& fragment) {
    if (!enabled()) return false;
    const std::string k = key(vertex, fragment);
    const std::filesystem::path file = fileForKey(k);
    FileRead read = readRegularFile(file, limits::kProgramCacheEntryBytes);
    if (read.fault == ReadFault::TooLarge) {
        // No program is that large: damage, rebuilt below and stored anew.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return false;
    }
    const auto& bytes = read.bytes;
    if (!bytes) return false;
    const auto entry = readProgramEntry(*bytes, k);
    if (!entry) return false;
    glProgramBinary(program, entry->format, bytes->data() + entry->binaryAt,
                    static_cast<GLsizei>(bytes->size() - entry->binaryAt));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    clearGlErrors();  // a format the driver no longer knows is an error, not a failure of the frame
    if (linked != GL_TRUE) return false;
    // Marked only once it has linked; an entry the driver refused stays unmarked unless store
    // writes it again.
    used_.insert(file);
    return true;
}

void ProgramCache::store(GLuint program, const std::string& vertex, const std::string& fragment) {
    if (!enabled()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    clearGlErrors();
    if (written <= 0) return;
    const std::string k = key(vertex, fragment);
    // kMagic has no terminating zero, so its length is passed along.
    std::string out(kMagic, sizeof kMagic);
    put(out, static_cast<uint32_t>(k.size()));
    out += k;
    put(out, format);
    out.append(reinterpret_cast<const char*>(binary.data()), static_cast<size_t>(written));

    // Renamed into place: a game started meanwhile never reads half an entry.
    const std::filesystem::path file = fileForKey(k);
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, the write below fails and reports
    // it.
    std::filesystem::create_directories(folder_, ec);
    if (writeTextAtomically(file.string(), out)) {
        used_.insert(file);
        stored_ = true;
    } else if (!std::exchange(toldOfFailure_, true)) {
        log::info("shader programs are not kept in ", folder_.string(), ": the next start compiles them again");
    }
}

void ProgramCache::forgetUnused() {
    if (!stored_) return;
    std::error_code ec;
    std::vector<std::filesystem::path> unused;
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        // The paths compare equal because the iterator, like fileForKey, puts the file name after
        // folder_. isEntry comes last since it opens the file.
        if (p.extension() == ".bin" && !used_.count(p) && isEntry(p)) unused.push_back(p);
    }
    // Removed after the walk, because changing a folder while iterating over it may or may not
    // show up in the iteration.
    for (const auto& p : unused) std::filesystem::remove(p, ec);
}

}  // namespace fl::render
