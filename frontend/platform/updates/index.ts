// The desktop client's self-update: the state machine and the button that shows it.
export {
  DesktopUpdater,
  downloadPercent,
  ENGLISH_UPDATE_FAILURE_TEXTS,
  type UpdateDriver,
  type UpdateFailureTexts,
  type UpdateHandle,
  type UpdatePhase,
  type UpdateState,
} from './DesktopUpdater';
export { desktopUpdater } from './desktopUpdaterInstance';
export {
  DesktopUpdateButton,
  UPDATE_CHECK_INTERVAL_MS,
  UPDATE_CHECK_SPACING_MS,
  type DesktopUpdateButtonProps,
} from './DesktopUpdateButton';
