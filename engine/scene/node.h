// engine/scene/node.h - public: any layer
#pragma once

#include <string>

namespace qn {

// Node kinds.
constexpr int NODE_SPRITE = 0;
constexpr int NODE_GROUP2D = 1;
constexpr int NODE_GROUP3D = 2; // Group3D and Chip3D
constexpr int NODE_CONTROL = 3; // native-control node

constexpr size_t NODE_NAME_MAX = 64;

// Base of everything held in a scene.
class Node {
public:
    explicit Node(int kind) : kind(kind) {}
    virtual ~Node() = default;
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;

    bool visible = true;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int kind;
    int status = 0;    // GUI state
    std::wstring name; // at most NODE_NAME_MAX characters, set when added to a scene
    bool persistent = false;

    void setName(const std::wstring& text) { name = text.substr(0, NODE_NAME_MAX); }
};

} // namespace qn
