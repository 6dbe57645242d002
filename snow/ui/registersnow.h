// Plugs the snow drift calculator into the purlin windows' "Snow Drift
// Load" buttons. Call before a purlin window opens.
#pragma once

namespace snow {

void RegisterSnowDriftWindows();

}  // namespace snow
