// Texts shared by many views.
export const common = {};
