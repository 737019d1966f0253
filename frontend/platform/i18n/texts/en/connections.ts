// The ERP delivery connection form.
export const connections = {};
