#pragma once
// The settings of a web service client: a JSON object of names and values shipped under the
// resources ("Settings/TicketsApi"), each value replaceable by the program's platform settings
// as "<prefix>.<name>". A missing or broken file leaves every value empty, which turns the
// client's requests off. The file is read once per resource folder and again after
// Engine::Reset.

#include <string>

#include "engine/net/WebRequest.h"

class WebServiceSettings {
  public:
    // `resource`: the file without extension; `prefix`: of the platform settings.
    WebServiceSettings(std::string resource, std::string prefix);

    std::string Text(const std::string& name) const;
    // A whole or decimal number of 0 or more; the fallback (with a warning) for anything else.
    float        Seconds(const std::string& name, float fallback) const;
    std::int64_t Count(const std::string& name, std::int64_t fallback) const;

    // "address", "caFile" (relative to the resources), and the limits "connectTimeout",
    // "stallTimeout", "timeout", "maxReplyBytes", "maxRedirects" over the given defaults.
    std::string        Address() const { return Text("address"); }
    std::string        CaFile() const;
    WebRequest::Limits Limits(const WebRequest::Limits& defaults) const;

  private:
    std::string resource_, prefix_;
};
