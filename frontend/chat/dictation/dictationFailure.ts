// Which text a failed dictation shows, by the error's name and where the client runs.
import { isDesktopShell } from '../../platform/desktop';
import { fixedTexts } from '../../platform/i18n';

export type DictationFailureKind = 'deniedMacDesktop' | 'deniedDesktop' | 'deniedBrowser' | 'notFound' | 'busy' | 'generic';

export function dictationFailureKind(error: unknown, where: { desktop: boolean; userAgent: string }): DictationFailureKind {
  const name = error !== null && typeof error === 'object' && 'name' in error ? String(error.name) : '';
  switch (name) {
    case 'NotAllowedError':
    case 'SecurityError':
      if (!where.desktop) return 'deniedBrowser';
      return where.userAgent.toLowerCase().includes('mac') ? 'deniedMacDesktop' : 'deniedDesktop';
    case 'NotFoundError':
    case 'OverconstrainedError':
      return 'notFound';
    case 'NotReadableError':
      return 'busy';
    default:
      return 'generic';
  }
}

export function dictationFailureText(error: unknown): string {
  const kind = dictationFailureKind(error, { desktop: isDesktopShell(), userAgent: typeof navigator === 'undefined' ? '' : navigator.userAgent });
  return fixedTexts('chat')(`dictation.failure.${kind}`);
}
