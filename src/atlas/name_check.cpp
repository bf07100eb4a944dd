#include "atlas/name_check.h"

#include "files/text_encoding.h"

namespace tessaly {

namespace {

// A message names at most this many names that cannot be written.
constexpr std::size_t kNamedUnwritable = 3;

}  // namespace

void NameCheck::written(const std::string& name, const std::string& written) {
  const auto [found, added] = nameWritten_.emplace(written, name);
  if (!added && clash_.empty()) clash_ = {found->second, name, written};
}

void NameCheck::unwritable(const std::string& name) {
  unwritable_.push_back(name);
}

std::string NameCheck::refusal(std::string_view format, std::string_view rule) const {
  if (!unwritable_.empty()) {
    std::string names;
    for (std::size_t i = 0; i < unwritable_.size() && i < kNamedUnwritable; ++i)
      names += (i == 0 ? "" : ", ") + visibleName(unwritable_[i]);
    if (unwritable_.size() > kNamedUnwritable) names += ", ...";
    return std::string(format) + " cannot hold the name" + (unwritable_.size() > 1 ? "s " : " ") +
           names + " (" + std::string(rule) + ")";
  }
  if (!clash_.empty()) {
    return visibleName(clash_[0]) + " and " + visibleName(clash_[1]) + " would both be " +
           clash_[2] + " in " + std::string(format);
  }
  return {};
}

void animationNamesWritten(NameCheck& check, const Atlas& atlas) {
  for (const AtlasAnimation& animation : atlas.animations)
    check.written(animation.name, "animation " + visibleName(asUtf8(animation.name)));
}

}  // namespace tessaly
