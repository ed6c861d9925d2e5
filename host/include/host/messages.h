#pragma once
// Message catalogue component: an ordered list of lines "key|text". The key
// is the part before the first bar; the rest of the line, further bars
// included, is the text.
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

class TMessages {
public:
    TMessages() = default;
    explicit TMessages(std::vector<std::string> lines);

    void setLines(std::vector<std::string> lines);
    void add(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }

    // The text of the first line whose key equals `key`; when none does, of the
    // first line whose key equals it ignoring case; else an empty text. A key
    // never matches by prefix ("Informar" is not "INFOR_PEDIDO").
    std::string Msg(const std::string& key) const;
    bool contains(const std::string& key) const;

private:
    void index(size_t line);
    std::vector<std::string> lines_;
    std::unordered_map<std::string, size_t> exact_;   // key -> first line
    std::unordered_map<std::string, size_t> folded_;  // lower-case key -> first line
};

}  // namespace host
