// The page's one update state machine. Its driver reaches the shell's plug-ins through a module
// that is loaded on the first check or restart.
import { fixedTexts } from '../i18n/i18n';
import { DesktopUpdater, type UpdateDriver, type UpdateFailureTexts } from './DesktopUpdater';

const loadDriver = (() => {
  let driver: Promise<UpdateDriver> | null = null;
  return (): Promise<UpdateDriver> => {
    driver ??= import('./shellUpdateDriver').then(
      (module) => module.createShellUpdateDriver(),
      (error: unknown) => {
        // A failed load is tried again on the next call.
        driver = null;
        throw error;
      },
    );
    return driver;
  };
})();

const lazyShellDriver: UpdateDriver = {
  check: async () => (await loadDriver()).check(),
  relaunch: async () => (await loadDriver()).relaunch(),
};

const failureTexts: UpdateFailureTexts = {
  installFailed: () => fixedTexts('common')('desktopUpdate.installFailed'),
  restartFailed: () => fixedTexts('common')('desktopUpdate.restartFailed'),
};

export const desktopUpdater = new DesktopUpdater(lazyShellDriver, failureTexts);
