#include "app/data/TReplyTrimmer.h"

#include "app/data/TReplyScanner.h"

#include <cstring>

TReplyTrimmer::TReplyTrimmer(const Table* tables, int count, int keep, size_t heldWhole, const char* start)
    : keep_(keep < 1 ? 1 : keep), heldWhole_(heldWhole), start_(start) {
  count_ = count < 0 ? 0 : count > kMaxTables ? kMaxTables : count;
  auto index = [this](const char* tag) {
    for (int t = 0; t < tagCount_; ++t)
      if (std::strcmp(tags_[t], tag) == 0) return t;
    tags_[tagCount_] = tag;
    return tagCount_++;
  };
  for (int k = 0; k < count_; ++k) {
    tables_[k] = tables[k];
    open_[k] = index(tables[k].open);
    close_[k] = index(tables[k].close);
    end_[k] = index(tables[k].end);
  }
  searched_ = TReplyText::Tags(tags_, tagCount_);
  // A table that does not end where the next one begins is not a shape this
  // follows.
  for (int k = 0; k + 1 < count_; ++k)
    if (end_[k] != open_[k + 1]) phase_ = kStrayed;
  if (count_ == 0) phase_ = kStrayed;
}

void TReplyTrimmer::met(int tag, size_t end) {
  pos_ = end;
  switch (phase_) {
    case kFirst:
      if (tag != open_[0]) break;
      phase_ = kInRecord;
      return;
    case kInRecord:
      if (tag != close_[table_]) break;
      phase_ = ++records_ == keep_ ? kSkipping : kBetween;
      cut_ = end;
      return;
    case kBetween:
      if (tag == open_[table_] && records_ < keep_) {
        phase_ = kInRecord;
        return;
      }
      if (tag != end_[table_]) break;
      // The table's end is the next one's first record.
      if (++table_ < count_) {
        records_ = 0;
        phase_ = kInRecord;
      } else {
        phase_ = kDone;
      }
      return;
    default:
      return;
  }
  phase_ = kStrayed;
}

bool TReplyTrimmer::goOn(void* trimmer, int tag, size_t end) {
  auto* self = static_cast<TReplyTrimmer*>(trimmer);
  self->met(tag, end);
  return self->phase_ == kFirst || self->phase_ == kInRecord || self->phase_ == kBetween;
}

void TReplyTrimmer::take(char* bytes, size_t* kept, bool whole) {
  // Held whole so far: nothing looked at until the reply grows past it.
  if (pos_ == 0 && phase_ == kDeclaration && *kept < heldWhole_) {
    if (whole) phase_ = kDone;
    return;
  }
  // What lies in [from, to) goes; what follows moves down to from.
  auto drop = [&](size_t from, size_t to) {
    if (to <= from) return;
    std::memmove(bytes + from, bytes + to, *kept - to);
    *kept -= to - from;
    dropped_ += to - from;
  };
  // Where a search of what is at hand ends (TReplyText::searchReceived):
  // the places whose answer needs the bytes behind them wait for them.
  const auto searchable = [&] { return whole ? *kept : *kept > 2 ? *kept - 2 : 0; };
  // A search from from that stopped at at (or went to its end).
  const auto looked = [&](size_t from, size_t at, bool toEnd) {
    const size_t end = toEnd ? searchable() : at;
    if (end > from) scanned_ += end - from;
  };
  for (;;) {
    const TReplyText::Received reply{bytes, *kept, whole};
    switch (phase_) {
      case kDeclaration: {
        // The conversion begins at the first "?>": nothing before it is read.
        const size_t start = pos_;
        for (size_t j = pos_; j < *kept; ++j) {
          const void* q = std::memchr(bytes + j, '?', *kept - j);
          if (!q) break;
          j = static_cast<size_t>(static_cast<const char*>(q) - bytes);
          if (j + 1 == *kept) {
            pos_ = j;
            looked(start, pos_, false);
            if (whole) phase_ = kStrayed;
            return;
          }
          if (bytes[j + 1] == '>') {
            pos_ = j;
            phase_ = start_ ? kStart : kFirst;
            break;
          }
        }
        if (phase_ == kDeclaration) {
          // None yet; without one the whole reply is read, and kept whole.
          pos_ = *kept;
          looked(start, pos_, false);
          if (whole) phase_ = kStrayed;
          return;
        }
        looked(start, pos_, false);
        continue;
      }
      case kStart: {
        // Nothing before the first place of the start tag is read.
        size_t at = 0;
        const TReplyText::Seen seen = TReplyText::searchReceived(reply, pos_, start_, &at);
        looked(pos_, at, seen == TReplyText::kUnseen);
        pos_ = at;
        if (seen == TReplyText::kSeen) {
          phase_ = kFirst;
          continue;
        }
        if (whole) phase_ = kStrayed;
        return;
      }
      case kFirst:
      case kInRecord:
      case kBetween: {
        // The tags met one after another in one pass, until one of them
        // ends these phases.
        size_t at = 0, end = 0;
        int which = -1;
        const size_t start = pos_;
        const TReplyText::Seen seen =
            TReplyText::searchReceived(reply, pos_, searched_, &at, &which, &end, &TReplyTrimmer::goOn, this);
        looked(start, seen == TReplyText::kSeen ? end : at, seen == TReplyText::kUnseen);
        if (seen != TReplyText::kSeen) {
          pos_ = at;
          return;
        }
        continue;
      }
      case kSkipping: {
        size_t at = 0;
        const TReplyText::Seen seen = TReplyText::searchReceived(reply, cut_, tables_[table_].end, &at);
        looked(cut_, at, seen == TReplyText::kUnseen);
        drop(cut_, at);
        pos_ = cut_;
        // The table's end now follows its last record kept, and is met there.
        if (seen == TReplyText::kSeen) {
          phase_ = kBetween;
          continue;
        }
        if (whole) phase_ = kDone;
        return;
      }
      case kDone:
      case kStrayed:
        return;
    }
  }
}
