// The web client's build settings, read once when Vite loads its configuration. The API base is
// "<web application origin>/api", from the same origin setting that the native build compiles in
// (QUARLENT_WEB_ORIGIN), so the shell and the page always name the same server. The build version
// is the native program's version (its compiled-in configuration), unless QUARLENT_BUILD_VERSION
// names another, so a feedback report names the build it came from.
import { readFileSync } from 'node:fs';

export const DEFAULT_WEB_ORIGIN = 'https://app.quarlent.example';

/** The native configuration that holds the program's version text. */
const NATIVE_VERSION_SOURCE = new URL('../config/application_context.hpp', import.meta.url);

export interface WebClientBuildSettings {
  apiBase: string;
  desktopUpdatesEnabled: boolean;
  buildVersion: string;
}

/** The `version_text` of the native configuration's source, or null when it cannot be read. */
export function nativeVersionIn(source: string): string | null {
  return /\bversion_text\s*=\s*"([^"\s]+)"/.exec(source)?.[1] ?? null;
}

function readNativeVersion(): string {
  try {
    return nativeVersionIn(readFileSync(NATIVE_VERSION_SOURCE, 'utf8')) ?? 'unknown';
  } catch {
    return 'unknown';
  }
}

export function readBuildSettings(environment: Record<string, string | undefined>): WebClientBuildSettings {
  const origin = (environment.QUARLENT_WEB_ORIGIN ?? '').trim().replace(/\/+$/, '') || DEFAULT_WEB_ORIGIN;
  return {
    apiBase: `${origin}/api`,
    desktopUpdatesEnabled: environment.QUARLENT_DESKTOP_UPDATES !== 'off',
    buildVersion: (environment.QUARLENT_BUILD_VERSION ?? '').trim() || readNativeVersion(),
  };
}
