// pakwriter <folder> <archive>
// Packs every regular file under <folder> into a scrambled pak archive. Entry
// names are the paths relative to the folder with "\" separators, in sorted
// order, so the same folder always gives the same archive.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/PakWriter.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "pakwriter: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pakwriter <folder> <archive>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path archive = argv[2];
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Fail("not a folder: " + folder.string());

    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path());
    }
    if (error) return Fail("cannot list " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());

    Engine::PakWriter writer;
    for (const fs::path& file : files) {
        std::string name = file.lexically_relative(folder).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) return Fail("cannot read " + file.string());
        if (!writer.AddFile(name, std::move(data)))
            return Fail("name longer than 255 bytes or file over 4 GB: " + name);
    }

    // Written beside the target and renamed, so a failed run leaves no half archive.
    const std::vector<uint8_t> bytes = writer.Build();
    const fs::path temporary = archive.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            fs::remove(temporary, error);
            return Fail("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, archive, error);
    if (error) return Fail("cannot write " + archive.string() + ": " + error.message());
    std::printf("%zu files, %zu bytes\n", files.size(), bytes.size());
    return 0;
}
