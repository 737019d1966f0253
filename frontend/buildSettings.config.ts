// The web client's build settings, read once when Vite loads its configuration. The API base is
// "<web application origin>/api", from the same origin setting that the native build compiles in
// (QUARLENT_WEB_ORIGIN), so the shell and the page always name the same server.
export const DEFAULT_WEB_ORIGIN = 'https://app.quarlent.example';

export interface WebClientBuildSettings {
  apiBase: string;
  desktopUpdatesEnabled: boolean;
}

export function readBuildSettings(environment: Record<string, string | undefined>): WebClientBuildSettings {
  const origin = (environment.QUARLENT_WEB_ORIGIN ?? '').trim().replace(/\/+$/, '') || DEFAULT_WEB_ORIGIN;
  return {
    apiBase: `${origin}/api`,
    desktopUpdatesEnabled: environment.QUARLENT_DESKTOP_UPDATES !== 'off',
  };
}
