// What the platform offers the app and the subsystems of the web client, area by area.
export {
  fieldsOf,
  isFilledText,
  isOneOf,
  isRecordFields,
  isText,
  readList,
  type RecordFields,
  requireRecord,
} from './records/recordReaders';
export type { NotificationPermissionState } from './desktop/shellCommands';
export { isDesktopShell, listenWindowFocus, type QuarlentBridge } from './desktop/shellBridge';
export { type DiagnosticEntry, diagnosticsSnapshot, installDiagnosticsBuffer } from './diagnostics/diagnosticsBuffer';
export { REDACTED_TEXT, redactDiagnosticText } from './diagnostics/redactDiagnosticText';
export { BUILD_VERSION } from './config/buildSettings';
export {
  completeDesktopSignIn,
  forgetDesktopSession,
  installDesktopSessionBootstrap,
  isDesktopSessionMode,
  uploadPartAuthorization,
} from './session/desktopSessionBootstrap';
export { createDesktopSessionFetch } from './session/desktopSessionFetch';
export { SavedSessionFailureOnDemand, savedSessionFailureModule } from './session/savedSessionFailureOnDemand';
export { publicWebAddress } from './session/publicWebOrigin';
export { type AbortableLoad, type AbortableLoadState, useAbortableLoad } from './api/useAbortableLoad';
export {
  type ApiErrorInfo,
  apiErrorInfoOf,
  ApiRequestError,
  normalizeApiError,
  readApiErrorInfo,
  readJsonBody,
  UNKNOWN_API_ERROR,
  withFallbackErrorCode,
} from './api/apiErrors';
export {
  apiCredentialsMode,
  apiRoute,
  configuredApiBase,
  InvalidRouteSegment,
  isRouteSegment,
  rebaseApiPath,
  setApiBase,
} from './api/apiRoute';
export { apiErrorText, useApiErrorText } from './api/useApiErrorText';
export {
  type ApiRequestOptions,
  type ReadApiError,
  requestApi,
  requestApiAnswer,
  requestApiJson,
  requestApiOptionalJson,
  requestFailed,
} from './api/requestApi';
export { CORRELATION_HEADER, lastCorrelationId, newCorrelationId, withCorrelationId } from './api/correlation';
export {
  currentUiLanguage,
  fixedTexts,
  i18n,
  isUiLanguageLoaded,
  loadUiLanguage,
  setUiLanguage,
  startInBrowserLanguage,
  UiLanguageLoadError,
} from './i18n/i18n';
export { formatDateTimeWithZone, formatLongDate, formatMonthDayTime, formatMonthYear } from './i18n/formatters';
export {
  isSupportedLanguage,
  LANGUAGE_NAMES,
  pickBrowserLanguage,
  SUPPORTED_LANGUAGES,
  toSupportedLanguage,
  type UiLanguage,
} from './i18n/languages';
export { I18N_NAMESPACES, isErrorCode, type TextKey } from './i18n/texts';
export { type Formatters, useFormatters } from './i18n/useFormatters';
export { type UiLanguageSessionSource, type UiLanguageSessionState, UiLanguageSync } from './i18n/UiLanguageSync';
export { type Texts, useTexts, useUiLanguage } from './i18n/useTexts';
export { REDUCED_MOTION_QUERY, useMediaQuery, usePrefersReducedMotion } from './appearance/useMediaQuery';
export { useShownTheme, useTheme } from './appearance/themeContext';
export { ThemeProvider } from './appearance/ThemeProvider';
export { ThemePreview } from './appearance/ThemePreview';
export { type ResolvedTheme, THEME_MODES, THEME_PACKAGES, type ThemeMode, type ThemePackage } from './appearance/appearance';
export { AiQuarlentIcon } from './ui/AiQuarlentIcon';
export { Alert, AlertDescription, AlertTitle } from './ui/Alert';
export { ComposerTray } from './ui/ComposerTray';
export { AnimatedTabList } from './ui/AnimatedTabList';
export { Badge, type BadgeProps } from './ui/Badge';
export { BrandMark } from './ui/BrandMark';
export { type BusyAction, MIN_BUSY_FEEDBACK_MS, useBusyAction, waitMinimumLoading } from './ui/useBusyAction';
export { Button } from './ui/Button';
export { Card, CardContent, CardDescription, CardHeader } from './ui/Card';
export { Calendar } from './ui/Calendar';
export { Checkbox } from './ui/Checkbox';
export { EmptyStateIcon } from './ui/EmptyStateIcon';
export { ExpandableSearchField } from './ui/ExpandableSearchField';
export { CHROME_CONTROL_SIZE_CLASS, chromeIconButtonClassName, TITLEBAR_HEIGHT_CLASS, TRAFFIC_LIGHTS_SPACER_CLASS } from './ui/chromeClasses';
export { mergeClassNames } from './ui/mergeClassNames';
export { composeRefs } from './ui/Slot';
export { DialogCloseButton, DialogSurface, ModalCloseButton } from './ui/overlays/Dialog';
export { ConfirmDialog } from './ui/overlays/ConfirmDialog';
export { SideSheet } from './ui/overlays/SideSheet';
export {
  DEFAULT_PROJECT_APPEARANCE,
  isProjectColor,
  PROJECT_COLORS,
  PROJECT_ICON_NAMES,
  type ProjectAppearance,
  type ProjectIconName,
} from './ui/projectAppearance';
export { toast } from './ui/overlays/toastStore';
export {
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuSeparator,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
} from './ui/overlays/DropdownMenu';
export { keepFocusTakenElsewhere } from './ui/overlays/menuCloseFocus';
export { FOCUS_RING_CLASSES, INSET_FOCUS_RING_CLASSES, TEXT_LINK_CLASSES } from './ui/focusRing';
export { GlobalTruncationTooltip, Toaster } from './routing/pageOverlaysOnDemand';
export { InitialsAvatar } from './ui/InitialsAvatar';
export { Input } from './ui/Input';
export { InputGroup, InputGroupButton, InputGroupInput } from './ui/InputGroup';
export {
  KBD_HINT_CLASS,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  TooltipVariantContext,
} from './ui/overlays/Tooltip';
export { Label } from './ui/Label';
export { LoadingIndicator } from './ui/LoadingIndicator';
export { Popover, PopoverContent, PopoverTrigger } from './ui/overlays/Popover';
export { PROJECT_COLOR_CLASSES, PROJECT_ICONS, ProjectIcon } from './ui/ProjectIcon';
export { RadioGroup, RadioGroupItem } from './ui/RadioGroup';
export { ResizeHandle } from './ui/ResizeHandle';
export { DesktopDragRegion, HeaderTitle, WindowTopBar } from './ui/WindowChrome';
export { DesktopDownloadCard, desktopDownloadUrl } from './ui/DesktopDownloadCard';
export {
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from './ui/overlays/Select';
export { Skeleton } from './ui/Skeleton';
export { StatusPill } from './ui/StatusPill';
export { Switch } from './ui/Switch';
export { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from './ui/Table';
export {
  drawnRowProps,
  measureRowOr,
  measureRowWhenObserved,
  observeScrollerRect,
  scrollingAreaOf,
  UndrawnRows,
  useKeptRowsRange,
  useMeasuredScrollMargin,
  useScrollMargin,
  useTableRowWindow,
  useTableScroller,
  type DrawnRowPlace,
} from './ui/useTableRowWindow';
export { Textarea } from './ui/Textarea';
export { ToggleGroup, ToggleGroupItem } from './ui/ToggleGroup';
export { useModalDialog } from './ui/overlays/useModalDialog';
export { SurfaceTab } from './ui/SurfaceTab';
export { SurfaceTabStrip } from './ui/SurfaceTabStrip';
export { useTabReorderDrag, type TabDragProps } from './ui/useTabReorderDrag';
export { matchesSearch } from './ui/matchesSearch';
export { shortcutHint } from './ui/shortcutHint';
export {
  AUTOMATIONS_CHANGED_EVENT,
  CHAT_PINS_CHANGED_EVENT,
  CHATS_CHANGED_EVENT,
  dispatchWindowEvent,
  onWindowEvent,
  ORGANIZATION_CHANGED_EVENT,
  AGENT_NOTIFICATION_PREFERENCES_EVENT,
  SOURCE_CITATION_OPENED_EVENT,
  SCHEDULED_CHANGED_EVENT,
  MODEL_SETTINGS_CHANGED_EVENT,
  AUTOMATION_CODE_PANEL_OPENED_EVENT,
  APP_DECLARATION_CHANGED_EVENT,
  ARTIFACT_SAVED_EVENT,
  CONTEXT_BUDGET_PROGRESS_EVENT,
  MESSAGE_QUEUE_CHANGED_EVENT,
  SESSION_SOURCES_CHANGED_EVENT,
  SESSION_SOURCE_OPENED_EVENT,
  type SessionSourceOpened,
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  PROJECT_ASSETS_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  PROJECTS_CHANGED_EVENT,
  notifyProjectAssetsChanged,
  type WindowEventName,
} from './events/windowEvents';
export { useOrganizationChange } from './events/useOrganizationChange';
export { ORGANIZATION_EVENTS_WAIT_MS, holdOrganizationEvents, holdOrganizationEventsAhead, organizationEventsOpened, subscribeGlobalWorkspaceEvents, subscribeWorkspaceEvents, workspaceEventBusFor } from './events/workspaceEventBus';
export { openSharedEventSource, type SharedEventSource } from './events/sharedEventSource';
export type { ResourceKind } from './events/resourceKinds';
export {
  cachedResourceStoredAt,
  clearResourceCache,
  clearResourceCacheOnOrganizationChange,
  invalidateCachedResource,
  invalidateOncePer,
  invalidateParameterTables,
  invalidateProjectApps,
  invalidateProjectAutomations,
  invalidateProjectDocuments,
  loadCachedResource,
  peekCachedResource,
  RESOURCE_STALE_TIME_MS,
  writeCachedResource,
} from './cache/resourceCache';
export { createPinnedItemsStore, type PinnedItemsSnapshot } from './cache/createPinnedItemsStore';
export { createLatestLoad, type LatestLoad } from './cache/latestLoad';
export { createOrderedAnswers, type AnswerTicket } from './cache/orderedAnswers';
export { followPageReloads } from './cache/pageReloads';
export { objectKeyPart } from './cache/objectKeyPart';
export { useResources, type ResourceEntryState, type ResourceListEntry } from './cache/resources';
export { defineResource, NO_ARGUMENTS, type NoArguments, pageEventFor, type ResourceView, useResource, writeResource } from './cache/resource';
export { appendNewById, createMorePages, definePagedResource, rewritePagedList, usePagedResource, type MorePages, type PagedList, type PagedResource, type PagedResourceView } from './cache/pagedResource';
export {
  SPREADSHEET_EXTENSIONS,
  SPREADSHEET_MIME_TYPES,
  attachmentFileType,
  isImageFileName,
  validateAttachmentFile,
} from './files/attachmentFiles';
export { FileSelectionError, type FileSelectionErrorCode } from './files/FileSelectionError';
export { selectContextAttachmentFilesOnDesktop } from './files/selectContextAttachmentFiles';
export { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from './files/uploadLimits';
export { formatByteSize, formatBytes, maxBytesForFileName } from './files/byteSizes';
export { saveTextFile } from './files/saveTextFile';
export type { SaveTextFileResult } from './files/saveTextFileResult';
export { downloadBlob } from './files/downloadBlob';
export { SCREENSHOT_STYLE_PROPERTIES } from './screenshots/screenshotStyles';
export { downloadApiFile } from './files/downloadApiFile';
export { fetchApiBlob, useObjectUrl } from './files/apiBlob';
export { asError, once } from './code/loadOnce';
export { highlightCode, highlightCodeAsMarkup, prepareHighlighter } from './code/highlightCode';
export { PdfPagesView } from './viewers/PdfPagesView';
export { bodyMarkupInSteps, parseHtmlInSteps, stepClock, visitInSteps, type StepClock } from './html/htmlInSteps';
export { useApiImageSource, useFetchedApiImage } from './files/apiImageSource';
export { DesktopUpdateButtonOnDemand } from './updates/desktopUpdateButtonOnDemand';
export { getLocalStorage, readLocalStorageItem, setLocalStorageItem, type StorageLike } from './storage/localStorage';
export { fromAppDeclarationRef, isAppDeclarationRef, toAppDeclarationRef } from './appReferences/appDeclarationRef';
export { DEFAULT_LANDING_PATH } from './routing/landing';
export { LegacyProjectRedirect, LegacyRedirect } from './routing/LegacyRedirect';
export { notFoundPageElement } from './routing/notFoundPageOnDemand';
export { onDemand, type RouteAccess, type RouteRow } from './routing/routeRows';
export { OnDemandBoundary, isOnDemandLoadFailure } from './routing/OnDemandBoundary';
export { holdIdleWork, holdIdleWorkUntilDrawn, onDemandModule, whenIdle } from './routing/onDemandModule';
export { wakeUrgentlyAfter } from './routing/urgentWake';
export { afterNextPaint } from './routing/afterNextPaint';
export { PersistentSurface } from './routing/surfacePool/PersistentSurface';
export { useSurfaceTransfer } from './routing/surfacePool/surfacePoolContext';
export { ROUTE_PATHS, routePath } from './routing/routePaths';
export { MainLandmark } from './routing/MainLandmark';
export { CoverablePage, usePageShown, usePageShownNow, useWhenPageShown } from './routing/CoverablePage';
export { RoutePlaceholder, SurfacePlaceholder } from './routing/RoutePlaceholder';
export { SurfacePoolProvider } from './routing/surfacePool/SurfacePoolProvider';
export { BackToProjectsLink } from './routing/BackToProjectsLink';
export { BackToProjectsLinkOnDemand } from './routing/backToProjectsLinkOnDemand';
export {
  type AccessLevel,
  isAccessLevel,
  isProjectPermission,
  levelIncludes,
  ORGANIZATION_ACCESS_LEVELS,
  type OrganizationAccessLevel,
  permissionLabel,
  PROJECT_PERMISSIONS,
  PROJECT_READ_PERMISSION,
  type ProjectPermission,
  rolePermissionsSummary,
} from './access/accessVocabulary';
export { forgetChatToOpenOnFocus, isWindowFocused, type OpenChatAction, sendAgentNotification } from './notifications/sendAgentNotification';
export { getNotificationPermission, requestNotificationPermission } from './notifications/notificationPermission';
export { PRODUCT_TITLE, setDesktopBadge, windowTitleWithCount } from './notifications/windowTitle';
