// An App is named by its declaration reference everywhere outside the server calls: the App id
// with the "aa:" prefix. Surfaces and "/apps/:appId" carry the reference; requests use the bare id.

export const APP_DECLARATION_PREFIX = 'aa:';

export function isAppDeclarationRef(ref: string): boolean {
  return ref.startsWith(APP_DECLARATION_PREFIX);
}

/** The reference of an App id; a text that already is a reference is returned as it is. */
export function toAppDeclarationRef(appId: string): string {
  return isAppDeclarationRef(appId) ? appId : APP_DECLARATION_PREFIX + appId;
}

/** The bare App id of a reference; a text without the prefix is returned as it is. */
export function fromAppDeclarationRef(ref: string): string {
  return isAppDeclarationRef(ref) ? ref.slice(APP_DECLARATION_PREFIX.length) : ref;
}
