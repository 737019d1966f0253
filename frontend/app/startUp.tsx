// The start of the page, run once when the module script has been evaluated: the diagnostics
// recorders first, then the desktop session bootstrap around them (so a request passes the
// bootstrap, then the recorder, then the network), and the application only when the bootstrap
// succeeded, with the page-wide listeners that must run before any view's.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
// The texts' entry point brings the text instance, which initialises itself when its module is
// evaluated, before anything renders.
import { clearResourceCacheOnOrganizationChange } from '../platform/cache';
import { installDiagnosticsBuffer } from '../platform/diagnostics';
import { startInBrowserLanguage } from '../platform/i18n';
import { SavedSessionFailureOnDemand, installDesktopSessionBootstrap, savedSessionFailureModule } from '../platform/session';
import { continuePageLoadingScreen } from '../identity';
import { AppRoot } from './AppRoot';

export interface StartUpSteps {
  installDiagnostics: () => void;
  installSessionBootstrap: () => Promise<void>;
  /** Loads the texts of the language the page starts in; never rejects. */
  loadStartLanguage: () => Promise<void>;
  renderApplication: (root: HTMLElement) => void;
  /** Shows the saved-session failure with its retry; answers the function that removes it. */
  renderSessionFailure: (root: HTMLElement, retry: () => Promise<void>) => () => void;
}

const pageSteps: StartUpSteps = {
  installDiagnostics: installDiagnosticsBuffer,
  installSessionBootstrap: installDesktopSessionBootstrap,
  loadStartLanguage: startInBrowserLanguage,
  renderApplication: (root) => {
    createRoot(root).render(
      <StrictMode>
        <AppRoot />
      </StrictMode>,
    );
  },
  renderSessionFailure: (root, retry) => {
    // The card's code loads only on this road; the page's loading screen stays until it is in, so
    // nothing blank shows between them. A failed load renders too, and the view shows its notice.
    const failureRoot = createRoot(root);
    let removed = false;
    const show = () => {
      if (removed) return;
      failureRoot.render(
        <StrictMode>
          <SavedSessionFailureOnDemand onRetry={retry} />
        </StrictMode>,
      );
    };
    savedSessionFailureModule.load().then(show, show);
    return () => {
      removed = true;
      failureRoot.unmount();
    };
  },
};

/**
 * The page-wide listeners, installed once before the application renders: on an organization
 * change the resource cache is emptied in the capture phase, so before any view reloads for the
 * new organization, and no view draws the previous organization's records from it. Answers the
 * function that removes them.
 */
export function installPageListeners(): () => void {
  return clearResourceCacheOnOrganizationChange();
}

/**
 * When the loading screen of the page's HTML first showed (milliseconds since the epoch), as its
 * script noted on the root element, or null.
 */
export function pageLoadingScreenShownAt(root: HTMLElement): number | null {
  const shownAt = Number(root.getAttribute('data-loading-shown-at'));
  return Number.isFinite(shownAt) && shownAt > 0 ? shownAt : null;
}

/**
 * Starts the page in the element with the id "root". When the saved session cannot be read, the
 * page shows only the failure card and starts nothing else until a retry reads the session.
 */
export async function startUp(steps: StartUpSteps = pageSteps): Promise<void> {
  const root = document.getElementById('root');
  if (!root) throw new Error('the page has no element with the id "root"');
  steps.installDiagnostics();
  // The texts of the browser's language load beside the session, and whatever renders first waits
  // for them, so a page never shows English first and then changes.
  const startLanguage = steps.loadStartLanguage();
  // The application's first screen follows the HTML's loading screen directly, unless the
  // saved-session failure came between them.
  const startApplication = (followsPageLoadingScreen: boolean) => {
    installPageListeners();
    const shownAt = followsPageLoadingScreen ? pageLoadingScreenShownAt(root) : null;
    if (shownAt !== null) continuePageLoadingScreen(shownAt);
    steps.renderApplication(root);
  };
  try {
    await steps.installSessionBootstrap();
  } catch (error) {
    // The shell's reason goes to the diagnostics; the card has one text for every reason.
    console.error('Could not read the saved session:', error);
    await startLanguage;
    const removeFailure = steps.renderSessionFailure(root, async () => {
      await steps.installSessionBootstrap();
      removeFailure();
      startApplication(false);
    });
    return;
  }
  await startLanguage;
  startApplication(true);
}
