// Agents are not offered in the workspace yet: every picker and "Open tab" menu is given this flag
// as its showAgents.
export const AGENTS_UI_ENABLED = false;
