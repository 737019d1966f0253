// The client's check of what the signed-in user may do in a project, before it asks the server: a
// denied control stays visible, disabled, with a sentence naming the missing permission.
import { PROJECT_READ_PERMISSION, levelIncludes, permissionLabel } from '../../platform/access';
import { fixedTexts, type UiLanguage } from '../../platform/i18n';

export interface ProjectPermissionChecker {
  can(permission: string): boolean;
  /** A sentence when the permission is denied; undefined when it is allowed. */
  deniedReason(permission: string): string | undefined;
}

/** "You need the «…» permission in this project." in the language (the current one when null). */
function permissionRequiredText(permission: string, language: UiLanguage | null): string {
  const members = fixedTexts('members', language);
  const label = permissionLabel((key) => members(key), permission);
  return fixedTexts('projects', language)('access.permissionRequired', { permission: label });
}

/**
 * The checker of the user's permissions in a project: the list of permissions when the server gave
 * one, else the access level; when neither is known every permission counts as allowed and the
 * server decides.
 */
export function projectPermissionChecker(
  myPermissions?: readonly string[],
  myLevel?: string,
  language: UiLanguage | null = null,
): ProjectPermissionChecker {
  const can = (permission: string): boolean => {
    if (myPermissions) return myPermissions.includes(permission);
    if (myLevel) return levelIncludes(myLevel, permission);
    return true;
  };
  return {
    can,
    deniedReason: (permission) => (can(permission) ? undefined : permissionRequiredText(permission, language)),
  };
}

/**
 * While a cloned project is still filling, only reading it is allowed (and only when the wrapped
 * checker allows it); everything else waits for the clone.
 */
export function lockedCloneChecker(checker: ProjectPermissionChecker, language: UiLanguage | null = null): ProjectPermissionChecker {
  const can = (permission: string) => permission === PROJECT_READ_PERMISSION && checker.can(permission);
  return {
    can,
    deniedReason(permission) {
      if (permission === PROJECT_READ_PERMISSION) return checker.deniedReason(permission);
      return fixedTexts('projects', language)('cloneFill.locked');
    },
  };
}

export interface PermissionDeniedProps {
  title: string;
  'data-permission-denied': '';
}

/** The attributes of a denied control: the reason as its tooltip and the denial marker. */
export function permissionDeniedProps(reason?: string): PermissionDeniedProps | undefined {
  if (reason === undefined) return undefined;
  return { title: reason, 'data-permission-denied': '' };
}
