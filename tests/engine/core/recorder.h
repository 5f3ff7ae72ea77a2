// A component that writes every hook it receives to a shared journal: the fixture for
// checking lifecycle order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace twin_test {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    // The lines that start with the prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
    int IndexOf(const std::string& line) const {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == line) return static_cast<int>(i);
        }
        return -1;
    }
};

class Recorder : public engine::ComponentOf<Recorder> {
public:
    Journal* journal = nullptr;
    std::string id = "r";
    bool recordFrames = true;

    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        if (recordFrames) Add("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Add("LateUpdate");
    }
    void FixedUpdate() override {
        if (recordFrames) Add("FixedUpdate");
    }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* hook) {
        if (journal) journal->Add(id + "." + hook);
    }
};

}  // namespace twin_test
