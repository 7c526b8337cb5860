#pragma once
// The start-up content check: walks the running scene and every template and reports each
// missing required reference and each component's own content problem, by object path and
// field, in one log message. The app runs it before the first frame.
namespace dabble {

class Scene;

// True when the content has errors (warnings alone pass). Logs nothing when all is well.
bool ValidateContent(Scene& scene);

}  // namespace dabble
