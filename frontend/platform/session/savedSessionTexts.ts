// The texts of the card shown when the saved session cannot be read. Fixed English, like the
// failure text they extend: they show before the interface language is known.

export type HostSystem = 'macos' | 'windows' | 'linux';

/** The failure text where the credential store is the macOS keychain. */
export const SAVED_SESSION_FAILURE_TEXT =
  'Could not access your saved session. Allow Quarlent to access macOS Keychain, then restart the app.';

export const SAVED_SESSION_RETRY_TEXT = 'Retry';

export interface SavedSessionTexts {
  failure: string;
  /** What to do, in order; empty where the failure text says it all. */
  steps: readonly string[];
}

const TEXTS: Record<HostSystem, SavedSessionTexts> = {
  macos: { failure: SAVED_SESSION_FAILURE_TEXT, steps: [] },
  windows: {
    failure: 'Could not access your saved session. Allow Quarlent to access Windows Credential Manager, then press Retry.',
    steps: [],
  },
  linux: {
    failure: 'Could not access your saved session. Allow Quarlent to access the system keyring, then press Retry.',
    steps: [
      'Open the passwords and keys manager of your desktop (Passwords and Keys on GNOME).',
      'Unlock the default keyring, usually named “Login”, with the password you sign in with.',
      'If there is no keyring, create one and set it as the default; without a keyring service running (GNOME Keyring, for example), install and start one.',
      'Press Retry.',
    ],
  },
};

export function savedSessionTexts(system: HostSystem): SavedSessionTexts {
  return TEXTS[system];
}

/** The system the page runs on, from the web view's user agent; Linux when it names neither other. */
export function hostSystem(userAgent: string = navigator.userAgent): HostSystem {
  if (/Windows/i.test(userAgent)) return 'windows';
  if (/Macintosh|Mac OS X/i.test(userAgent)) return 'macos';
  return 'linux';
}
