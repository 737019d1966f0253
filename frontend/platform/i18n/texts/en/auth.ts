// Sign-in, sign-up, closed-beta access, invitation acceptance and external sign-in providers.
export const auth = {
  beta: {
    error: 'We could not complete this action. Check your details and try again.',
    retry: 'Try again',
    busy: 'Saving…',
    refresh: 'Check access',
    signout: 'Sign out',
    paused: 'New applications are currently paused. You can still join a team by invitation.',
    preparing: 'We are preparing your organization',
    preparingBody:
      'Your organization has been created. We are preparing its resources. This page updates automatically; you can retry without creating another organization.',
  },
  login: {
    title: 'Sign in',
    subtitle: 'Enter your email and password.',
    email: 'Email',
    password: 'Password',
    submit: 'Sign in',
    submitting: 'Signing in…',
    noAccount: 'Do not have an account yet?',
    createAccount: 'Create account',
  },
  externalProviders: {
    divider: 'Or continue with',
    google: 'Continue with Google',
    googleBusy: 'Signing in…',
    googleWaitingForBrowser: 'Waiting for browser…',
    microsoft: 'Continue with Microsoft',
    microsoftSoon: 'Microsoft coming soon',
  },
};
