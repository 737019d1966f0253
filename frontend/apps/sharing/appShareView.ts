// What the sharing panel says about a share: its footer line, the notice when the access in force
// is lower than the one chosen, and a person's initials. Pure functions of the state.
import type { AppShare } from './appShareRecords';

export const SHARE_SEARCH_DELAY_MS = 250;
export const SHARE_COPIED_MS = 2000;
export const SHARE_INVITE_MAX_LENGTH = 100;

export type ShareFooterKey = 'footerOrganization' | 'footerPublic' | 'footerMembers' | 'footerOnlyYou';

export function shareFooterKey(state: AppShare): ShareFooterKey {
  const access = state.share?.effectiveAccess ?? 'restricted';
  if (access === 'organization') return 'footerOrganization';
  if (access === 'public') return 'footerPublic';
  return state.members.length > 0 ? 'footerMembers' : 'footerOnlyYou';
}

/** The notice of a lowered access, or null when the chosen access is in force. */
export function shareDowngradeKey(state: AppShare): 'expired' | 'disabled' | null {
  const share = state.share;
  if (!share || share.effectiveAccess === share.generalAccess) return null;
  return state.publicLinksAllowed ? 'expired' : 'disabled';
}

export function personInitials(name: string): string {
  const letters = name
    .trim()
    .split(/\s+/)
    .filter((word) => word !== '')
    .slice(0, 2)
    .map((word) => Array.from(word)[0]?.toUpperCase() ?? '')
    .join('');
  return letters || '?';
}
