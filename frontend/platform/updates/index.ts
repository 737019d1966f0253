// The desktop client's updates: checking, the button and its schedule.
export { DesktopUpdateButtonOnDemand } from './desktopUpdateButtonOnDemand';
