// Agents are not offered in the workspace yet: the picker lists no category and the "Open tab"
// menu no submenu of their kind of surface while this is false.
export const AGENTS_UI_ENABLED = false;
