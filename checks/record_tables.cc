#include "checks/record_tables.h"

namespace velkaro {

RecordTable itemdata;
RecordTable itemname;
RecordTable itemgrp;
RecordTable npcdata;
RecordTable npcgrp;

RecordTable::RecordTable() : slots_(TableCapacity) {
  last_.reserve(TableCapacity);
}

void RecordTable::Clear() {
  last_.clear();
  for (int i = 0; i < size_; ++i) {
    slots_[i].id.clear();
    slots_[i].sysname.clear();
  }
  size_ = 0;
}

bool RecordTable::Append(std::string_view id, std::string_view sysname) {
  if (full()) return false;
  unirec& r = slots_[size_];
  r.id.assign(id);
  r.sysname.assign(sysname);
  last_.insert_or_assign(std::string_view(r.id), size_);
  ++size_;
  return true;
}

bool RecordTable::HasId(std::string_view id) const {
  if (id.empty() && !full()) return true;  // an unwritten slot
  return last_.find(id) != last_.end();
}

std::string_view RecordTable::LookupSysname(std::string_view id) const {
  // Slot TableCapacity is unwritten and so the last slot with the empty id.
  if (id.empty() && !full()) return {};
  auto it = last_.find(id);
  return it == last_.end() ? std::string_view() : slots_[it->second].sysname;
}

bool HasId(const RecordTable& table, std::string_view id) {
  return table.HasId(id);
}

std::string LookupItemSysname(std::string_view id) {
  return std::string(itemgrp.LookupSysname(id));
}

std::string LookupNpcSysname(std::string_view id) {
  return std::string(npcgrp.LookupSysname(id));
}

}  // namespace velkaro
