// Desktop notifications, their permission and the window title.
export { forgetChatToOpenOnFocus, isWindowFocused, type OpenChatAction, sendAgentNotification } from './sendAgentNotification';
export { getNotificationPermission, requestNotificationPermission } from './notificationPermission';
export { PRODUCT_TITLE, setDesktopBadge, windowTitleWithCount } from './windowTitle';
