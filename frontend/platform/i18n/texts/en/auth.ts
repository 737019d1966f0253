// Sign-in, sign-up, closed-beta access, invitation acceptance and external sign-in providers.
export const auth = {};
