#include "sim/watch.h"

namespace hd61700::sim {

namespace {

bool Covers(const Watchpoint& watch, uint16_t address) {
  return static_cast<uint16_t>(address - watch.first) < watch.length;
}

bool StopsOn(WatchKind kind, bool write, bool changed) {
  switch (kind) {
    case WatchKind::Write:
      return write && changed;
    case WatchKind::Read:
      return !write;
    case WatchKind::Access:
      return true;
  }
  return false;
}

}  // namespace

MemoryWatch::MemoryWatch(std::vector<Watchpoint> watches) : watches_(std::move(watches)) {
  for (const Watchpoint& watch : watches_) {
    for (uint32_t i = 0; i < watch.length; ++i) {
      const auto address = static_cast<uint16_t>(watch.first + i);
      if (watch.kind != WatchKind::Write) {
        reads_.set(address);
      }
      if (watch.kind != WatchKind::Read) {
        writes_.set(address);
      }
    }
  }
}

std::optional<size_t> MemoryWatch::Find(uint16_t address, bool write, bool changed) const {
  for (size_t i = 0; i < watches_.size(); ++i) {
    if (Covers(watches_[i], address) && StopsOn(watches_[i].kind, write, changed)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<WatchHit> MemoryWatch::OnRead(uint16_t address, uint8_t value) const {
  if (const std::optional<size_t> watch = Find(address, false, false)) {
    return WatchHit{*watch, address, false, value, value};
  }
  return std::nullopt;
}

std::optional<WatchHit> MemoryWatch::OnWrite(uint16_t address, uint8_t before, uint8_t after,
                                             bool changed) const {
  if (const std::optional<size_t> watch = Find(address, true, changed)) {
    return WatchHit{*watch, address, true, before, after};
  }
  return std::nullopt;
}

}  // namespace hd61700::sim
