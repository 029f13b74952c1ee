#include "core/log_tail.h"

#include <algorithm>
#include <utility>

#include "core/memory_budget.h"
#include "core/text_encoding.h"

namespace lw {

namespace {

// How many bytes before the end of what was read are compared on each read of what follows.
constexpr std::size_t kSeamBytes = 64;

std::string lastBytes(std::string_view bytes) {
    return std::string(bytes.substr(bytes.size() - std::min(bytes.size(), kSeamBytes)));
}

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

bool sameFile(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.node == b.node;
}

}  // namespace

LogTail::LogTail(std::string path, const FileStamp& stamp, std::string_view read)
    : path_(std::move(path)), stamp_(stamp) {
    readMore(read);
}

void LogTail::readMore(std::string_view bytes) {
    if (ended_) {
        return;
    }
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul + 1);
        ended_ = true;
    }
    offset_ += bytes.size();
    seam_ = bytes.size() >= kSeamBytes ? lastBytes(bytes) : lastBytes(seam_ + std::string(bytes));
}

void LogTail::leaveUnread(std::string why) {
    unread_ = std::move(why);
}

void LogTail::textRead(std::size_t textSize, bool utf8) {
    ended_ = textSize < offset_;
    textShown_ = textSize != 0;
    if (!ended_ && textShown_) {
        // The text runs to the end of the read, whose last byte the seam holds.
        afterCr_ = seam_.back() == '\r';
        shownOpen_ = !isBreak(seam_.back());
    }
    utf8_ = utf8;
}

LogTail::Update LogTail::update(const FileSystem& fs) {
    const auto now = fs.fileStamp(path_);
    if (!now || !sameFile(*now, stamp_)) {
        return {Change::kReadAgain, {}, true};
    }
    if (ended_ || unread_) {
        return updateClosed(fs, *now);
    }
    if (now->size < offset_) {
        return {Change::kReadAgain, {}, true};
    }
    if (now->size == offset_) {
        if (now->modified == stamp_.modified) {
            return {};
        }
        // An append makes a log longer: at the same size, another change time means that its
        // bytes may differ anywhere, also before the last ones that are compared below.
        return {Change::kReadAgain, {}, true};
    }
    // Lines appended a few at a time are read without asking; a log that grew by more at once
    // is read again whole, which leaves it unread when it does not fit.
    constexpr std::uint64_t kAskedGrowth = std::uint64_t{1} << 20;
    const std::uint64_t grown = now->size - offset_;
    if (grown > kAskedGrowth && !MemoryBudget(fs).take(grown)) {
        return {Change::kReadAgain, {}, true};
    }
    // The bytes before the end of the last read come along, to see that they are still there.
    const std::uint64_t from = offset_ - seam_.size();
    FilePart part = fs.readFileFrom(path_, from, now->size - from);
    std::string_view bytes = part.bytes;
    if (!sameFile(part.stamp, stamp_) || !bytes.starts_with(seam_)) {
        return {Change::kReadAgain, {}, true};
    }
    // Reading stops after a NUL, as a whole read does.
    if (const std::size_t nul = bytes.find('\0', seam_.size()); nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul + 1);
    }
    stamp_ = part.stamp;
    Update update = take(bytes.substr(seam_.size()));
    if (update.change != Change::kReadAgain) {
        offset_ = from + bytes.size();
        seam_ = lastBytes(bytes);
    }
    return update;
}

LogTail::Update LogTail::updateClosed(const FileSystem& fs, const FileStamp& now) {
    if (now.size < stamp_.size) {
        // It shrank: its text may be another now, and a log left unread may fit.
        return {Change::kReadAgain, {}, true};
    }
    if (now.size == stamp_.size) {
        if (now.modified == stamp_.modified) {
            return {};
        }
        return {Change::kReadAgain, {}, true};  // rewritten in place
    }
    // It grew: bytes were appended after the text's end, unless those before it changed too.
    if (!seam_.empty()) {
        const std::uint64_t from = offset_ - seam_.size();
        const FilePart part = fs.readFileFrom(path_, from, seam_.size());
        if (!sameFile(part.stamp, stamp_) || part.bytes != seam_) {
            return {Change::kReadAgain, {}, true};
        }
    }
    stamp_ = now;
    return {};
}

LogTail::Update LogTail::take(std::string_view added) {
    if (ended_ || added.empty()) {
        return {};
    }
    const std::size_t nul = added.find('\0');
    std::string_view text = added.substr(0, nul);
    if (shownOpen_ && !text.empty()) {
        // The view shows the last line as far as it was read; more of it changes that line.
        if (!isBreak(text.front())) {
            return {Change::kReadAgain, {}, true};
        }
        shownOpen_ = false;
        afterCr_ = text.front() == '\r';
        text.remove_prefix(1);
    }
    if (afterCr_ && !text.empty()) {
        if (text.front() == '\n') {
            text.remove_prefix(1);  // the rest of a CR LF
        }
        afterCr_ = false;
    }
    std::string pending = held_ + std::string(text);
    std::size_t complete = pending.size();
    if (nul != std::string_view::npos) {
        ended_ = true;  // a NUL ends the text: a line without its end is the last line
    } else if (!pending.empty()) {
        const std::size_t lastBreak = pending.find_last_of("\r\n");
        complete = lastBreak == std::string::npos ? 0 : lastBreak + 1;
        // Only a CR that is the last byte read can be the first half of a CR LF.
        afterCr_ = complete == pending.size() && pending.back() == '\r';
    }
    held_ = pending.substr(complete);
    pending.resize(complete);
    if (pending.empty()) {
        return {};
    }
    bool utf8 = utf8_;
    if (utf8_ && !isValidUtf8(pending)) {
        if (textShown_) {
            return {
                Change::kReadAgain, {}, true};  // a whole read now takes the file as Windows-1252
        }
        utf8_ = utf8 = false;
    }
    textShown_ = true;
    return {Change::kAppended, std::move(pending), utf8};
}

}  // namespace lw
