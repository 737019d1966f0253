export { getNotificationPermission, requestNotificationPermission } from './notificationPermission';
export {
  type AgentNotification,
  forgetChatToOpenOnFocus,
  isWindowFocused,
  type OpenChatAction,
  sendAgentNotification,
} from './sendAgentNotification';
export { PRODUCT_TITLE, setDesktopBadge, windowTitleWithCount } from './windowTitle';
