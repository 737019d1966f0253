// The sessions list page.
export const sessions = {};
