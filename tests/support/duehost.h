// A host for a reader's logic run without its library: it answers the
// popup's question "is a text due?" only on chosen calls, and records every
// progress text and box it is sent.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/support/plugsup.h"
#include "scene/util.h"
#include "plugins/qnmsgs.h"

namespace qntest {

struct DueHost {
    std::vector<int> dueOn;  // the calls of progressDue (from 1) that answer due
    bool everyCall = false;  // no progressDue at all: every text is due
    int asked = 0;
    std::vector<std::string> sent;    // the progress texts, on any line
    std::vector<std::string> boxes;   // the boxes' texts
    std::vector<std::string> events;  // both in order: "1:text" for a text on the first line, "box:text"

    PluginHost host()
    {
        PluginHost h = {};
        h.context = this;
        h.newPoint = [](void*) { return NewPoint(nullptr); };
        h.newObject = [](void*, int32_t kind) { return NewObject(kind); };
        h.newAttribute = [](void*) { return int32_t(NewAttribute()); };
        h.progress = [](void* context, void*, unsigned line, const char* text) {
            auto* self = static_cast<DueHost*>(context);
            const char* name = line == STATUS_LINE_1   ? "1:"
                               : line == STATUS_LINE_2 ? "2:"
                               : line == STATUS_LINE_3 ? "3:"
                                                       : "?:";
            self->sent.push_back(text);
            self->events.push_back(name + std::string(text));
        };
        h.message = [](void* context, bool, const char* text, const char*, unsigned) {
            auto* self = static_cast<DueHost*>(context);
            self->boxes.push_back(text);
            self->events.push_back(std::string("box:") + text);
        };
        if (!everyCall)
            h.progressDue = [](void* context, void*) {
                auto* self = static_cast<DueHost*>(context);
                ++self->asked;
                return std::find(self->dueOn.begin(), self->dueOn.end(), self->asked) != self->dueOn.end();
            };
        return h;
    }
};

using LoadScene = void (*)(const PluginHost*, const PluginState*, const char*);

// Loads `path` through `reader` as its library would after an Init with the
// popup open (or closed), against `recording`.
inline void LoadWithDueHost(LoadScene reader, const std::string& path, DueHost& recording, bool popup = true)
{
    StatusPopup = popup ? reinterpret_cast<HWND>(1) : nullptr;  // never drawn into: the host records
    PluginState state = {};
    TakePluginBlock(&state, &HostBlock, PLUGIN_CACHES);
    StatusPopup = nullptr;
    const PluginHost host = recording.host();
    reader(&host, &state, path.c_str());
}

}  // namespace qntest
