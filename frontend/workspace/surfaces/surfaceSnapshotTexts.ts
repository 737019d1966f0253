// The snapshot page's own text, fixed in Spanish whatever the interface language.
export const SNAPSHOT_UNAVAILABLE = 'Vista no disponible.';
export const SNAPSHOT_UNAVAILABLE_LANGUAGE = 'es';
