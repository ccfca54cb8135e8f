#pragma once
// Awaitable forms of the asynchronous whole-file calls of Files: each returns a task that
// completes with the call's result when its completion is delivered (by default in the main
// thread's task pass). The request order rules of Files apply unchanged.
#include "engine/platform/Files.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Eng {

Task<FileReadResult> ReadAllBytesTask(const std::filesystem::path& relative);
Task<FileReadResult> ReadAllBytesTask(const AbsolutePath& path);
// The bytes are taken at the call.
Task<FileWriteResult> WriteAllBytesTask(const std::filesystem::path& relative, std::vector<uint8_t> bytes);
Task<FileWriteResult> WriteAllBytesTask(const AbsolutePath& path, std::vector<uint8_t> bytes);

} // namespace Eng
