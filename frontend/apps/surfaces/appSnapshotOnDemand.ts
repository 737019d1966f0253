// The App's snapshot renderer loads on demand: only the surface snapshot page draws it.
export const loadAppSnapshot = () => import('./AppSnapshot').then((module) => module.AppSnapshot);
