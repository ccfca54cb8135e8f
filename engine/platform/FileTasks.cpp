/*
 * Turns the callback-based whole-file calls of Files into tasks. Each function creates a
 * completion source, gives Files a callback that fills it, and returns the source's task without
 * waiting for the disk. A refused path also arrives through the task, as a result carrying an
 * error.
 */
#include "engine/platform/FileTasks.h"

#include <utility>

namespace Eng {

namespace {

template <class Result>
auto Completer(CompletionSource<Result> source) {
    // Captures its own copy of the source, because the caller's local one goes out of scope before
    // the file work need be finished.
    return [source](Result result) mutable { source.TrySetResult(std::move(result)); };
}

} // namespace

Task<FileReadResult> ReadAllBytesTask(const std::filesystem::path& relative) {
    CompletionSource<FileReadResult> source;
    Files::ReadAllBytesAsync(relative, Completer(source));
    return source.GetTask();
}

Task<FileReadResult> ReadAllBytesTask(const AbsolutePath& path) {
    CompletionSource<FileReadResult> source;
    Files::ReadAllBytesAsync(path, Completer(source));
    return source.GetTask();
}

Task<FileWriteResult> WriteAllBytesTask(const std::filesystem::path& relative, std::vector<uint8_t> bytes) {
    CompletionSource<FileWriteResult> source;
    Files::WriteAllBytesAsync(relative, std::move(bytes), Completer(source));
    return source.GetTask();
}

Task<FileWriteResult> WriteAllBytesTask(const AbsolutePath& path, std::vector<uint8_t> bytes) {
    CompletionSource<FileWriteResult> source;
    Files::WriteAllBytesAsync(path, std::move(bytes), Completer(source));
    return source.GetTask();
}

} // namespace Eng
