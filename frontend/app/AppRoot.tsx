// The root of the application: the theme around the router, and inside the router the language
// sync, the run notifier, the route switch, the toasts and the truncation tooltip, present on every
// page, signed in or not.
import { BrowserRouter } from 'react-router';
import { AgentNotifier, loadUploadLimits, uploadManager } from '../chat';
import { IdentityPartsContext, UI_LANGUAGE_SOURCE, useAuthSession } from '../identity';
import { ThemeProvider } from '../platform/appearance';
import { LANGUAGE_NAMES, UiLanguageSync, fixedTexts, type UiLanguage } from '../platform/i18n';
import { GlobalTruncationTooltip, Toaster } from '../platform/routing';
import { toast } from '../platform/ui';
import { setDocumentUploadLimitsSource, setSnapshotRenderersSource } from '../workspace';
import { AppRoutes } from './AppRoutes';
import { IDENTITY_PARTS } from './identityParts';

// The document uploads check files against the limits that the chat's upload manager keeps.
setDocumentUploadLimitsSource({
  load: loadUploadLimits,
  current: () => uploadManager.limits(),
  subscribe: (listener) => uploadManager.subscribe(listener),
});
// The snapshot page registers the later subsystems' renderers with this module, which loads with it.
setSnapshotRenderersSource(() => import('./snapshotRenderers').then((module) => module.registerLaterSnapshotRenderers()));

/** Tells the user, in the language the interface kept, that another language could not be loaded. */
export function showLanguageLoadFailure(language: UiLanguage): void {
  const t = fixedTexts('common');
  toast.error(t('languageLoadFailed.title', { language: LANGUAGE_NAMES[language] }), t('languageLoadFailed.description'));
}

export function AppRoot() {
  const { data, isPending } = useAuthSession();
  return (
    <ThemeProvider userId={isPending ? undefined : (data?.user.id ?? null)}>
      <BrowserRouter>
        <UiLanguageSync source={UI_LANGUAGE_SOURCE} onLanguageLoadFailed={showLanguageLoadFailure} />
        <AgentNotifier />
        {/* Identity's settings pages stand outside the signed-in area, so their slot is filled here. */}
        <IdentityPartsContext.Provider value={IDENTITY_PARTS}>
          <AppRoutes />
        </IdentityPartsContext.Provider>
        <Toaster />
        <GlobalTruncationTooltip />
      </BrowserRouter>
    </ThemeProvider>
  );
}
