#pragma once
#include <string>

namespace vocaby::fuzz {

// A fresh folder for one fuzzer's files, in memory (/dev/shm) where the machine
// has it, so that the database's syncs cost nothing; removed with its contents
// when the object goes (fuzzers keep theirs for the life of the process).
class ScratchDir
{
public:
    explicit ScratchDir(const std::string &name);
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const { return path_; }
    // Writes `bytes` to the file `name` in the folder and gives its path.
    std::string write(const std::string &name, const std::string &bytes) const;

private:
    std::string path_;
};

} // namespace vocaby::fuzz
