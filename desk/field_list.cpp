/*
 * Turns a compact text list into a data set's field definitions: commas separate the fields,
 * colons the parts of each, and one definition is added per item in list order.
 */
#include "desk/field_list.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace desk {
namespace {

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    // An empty part between separators is kept, so "X:f::h" has an empty label and still hides the
    // field.
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

}  // namespace

void declareFields(platform::ClientDataSet& dataSet, const char* name, const char* lista) {
    dataSet.name = name;
    // Earlier definitions are dropped, so a second call replaces them.
    dataSet.fieldDefs().clear();
    for (const std::string& item : split(lista, ',')) {
        const std::vector<std::string> p = split(item, ':');
        if (p.size() < 2 || p[1].empty())
            throw std::logic_error("bad field declaration '" + item + "' of " + name);
        platform::FieldType type = platform::FieldType::String;
        int size = 0;
        switch (p[1][0]) {
            case 's':
                // For "s10" the size is 10; a bare "s" makes std::stoi throw.
                size = std::stoi(p[1].substr(1));
                break;
            case 'f': type = platform::FieldType::Float; break;
            case 'i': type = platform::FieldType::Integer; break;
            case 'b': type = platform::FieldType::Boolean; break;
            case 't':
            case 'd': type = platform::FieldType::DateTime; break;
            default: throw std::logic_error("bad field kind '" + item + "' of " + name);
        }
        const std::string label = p.size() > 2 ? p[2] : std::string();
        const bool visible = !(p.size() > 3 && p[3] == "h");
        dataSet.addFieldDef(p[0], type, size, label, visible);
    }
}

}  // namespace desk
