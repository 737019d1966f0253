// The header in which the workspace server announces a new session token to the desktop shell's page.
export const SET_AUTH_TOKEN_HEADER = 'set-auth-token';
