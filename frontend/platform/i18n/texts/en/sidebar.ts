// The signed-in sidebar and its project tree.
export const sidebar = {};
