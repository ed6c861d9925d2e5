/*
 * Keeps a list of "key|text" lines and looks texts up by key, first in the exact spelling and then
 * without regard to case. Both maps hold positions in lines_, so a line can be found only after
 * index() has entered it.
 */
#include "host/messages.h"

#include "platform/data/utf8.h"

namespace host {

TMessages::TMessages(std::vector<std::string> lines) { setLines(std::move(lines)); }

void TMessages::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    exact_.clear();
    folded_.clear();
    for (size_t i = 0; i < lines_.size(); ++i) index(i);
}

void TMessages::add(std::string line) {
    lines_.push_back(std::move(line));
    index(lines_.size() - 1);
}

void TMessages::index(size_t i) {
    std::string& line = lines_[i];
    // Lines read from files may end in a carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto bar = line.find('|');
    if (bar == std::string::npos) return;  // no bar: not an entry
    const std::string key = line.substr(0, bar);
    // The first line of a duplicate key wins: with Save|A and SAVE|B, looking up save gives A.
    exact_.try_emplace(key, i);
    folded_.try_emplace(platform::utf8::toLower(key), i);
}

std::string TMessages::Msg(const std::string& key) const {
    auto it = exact_.find(key);
    if (it == exact_.end()) {
        it = folded_.find(platform::utf8::toLower(key));
        if (it == folded_.end()) return {};
    }
    const std::string& line = lines_[it->second];
    // Cuts at the first bar only, so a|b|c gives b|c.
    return line.substr(line.find('|') + 1);
}

bool TMessages::contains(const std::string& key) const {
    return exact_.count(key) != 0 || folded_.count(platform::utf8::toLower(key)) != 0;
}

}  // namespace host
