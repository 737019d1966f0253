// The design system: shared controls, display components and class helpers.
export { mergeClassNames, type ClassNameValue } from './mergeClassNames';
export { FOCUS_RING_CLASSES, INSET_FOCUS_RING_CLASSES, TEXT_LINK_CLASSES } from './focusRing';
export {
  MIN_BUSY_FEEDBACK_MS,
  MIN_LOADING_MS,
  useBusyAction,
  waitMinimumLoading,
  withMinimumDuration,
  type BusyAction,
} from './useBusyAction';
export { Slot } from './Slot';
export { Button, BUTTON_VARIANTS, type ButtonProps, type ButtonSize, type ButtonVariant } from './Button';
export { Input, type InputProps } from './Input';
export { Textarea, type TextareaProps } from './Textarea';
export { Label, type LabelProps } from './Label';
export { InputGroup, InputGroupButton, InputGroupInput, type InputGroupProps } from './InputGroup';
export { Switch, type SwitchProps } from './Switch';
export { Checkbox, type CheckboxProps } from './Checkbox';
export { RadioGroup, RadioGroupItem, type RadioGroupItemProps, type RadioGroupProps } from './RadioGroup';
export { AnimatedTabList, type AnimatedTabListProps, type TabListDensity } from './AnimatedTabList';
export { ToggleGroup, ToggleGroupItem, type ToggleGroupItemProps, type ToggleGroupProps } from './ToggleGroup';
export { ExpandableSearchField, type ExpandableSearchFieldProps } from './ExpandableSearchField';
export { Badge, BADGE_VARIANTS, type BadgeProps } from './Badge';
export { StatusPill, STATUS_PILL_TEXTS, type StatusPillProps, type StatusPillState } from './StatusPill';
export { Card, CardContent, CardDescription, CardHeader, CardTitle } from './Card';
export { Table, TableBody, TableCell, TableHead, TableHeader, TableRow, type TableProps } from './Table';
export { Alert, AlertDescription, AlertTitle, type AlertProps } from './Alert';
export { Skeleton } from './Skeleton';
export { LoadingIndicator, type LoadingIndicatorProps } from './LoadingIndicator';
export { EmptyStateIcon, type EmptyStateIconProps } from './EmptyStateIcon';
export { PROJECT_COLOR_CLASSES, PROJECT_ICONS, ProjectIcon, type ProjectIconProps } from './ProjectIcon';
export {
  DEFAULT_PROJECT_APPEARANCE,
  isProjectColor,
  isProjectIconName,
  PROJECT_COLORS,
  PROJECT_ICON_NAMES,
  type ProjectAppearance,
  type ProjectColor,
  type ProjectIconName,
} from './projectAppearance';
export { StatTile, type StatTileProps } from './StatTile';
export { NoticeBar, type NoticeBarProps } from './NoticeBar';
export { InitialsAvatar, avatarInitials, type InitialsAvatarProps } from './InitialsAvatar';
export { Calendar, type CalendarProps } from './Calendar';
export { ResizeHandle, type ResizeHandleProps } from './ResizeHandle';
export { SurfaceTab, type SurfaceTabProps } from './SurfaceTab';
export { SurfaceTabStrip, type SurfaceTabStripProps } from './SurfaceTabStrip';
export { TAB_DRAG_IGNORE_ATTRIBUTE, useTabReorderDrag, type TabDragProps, type TabReorderDrag } from './useTabReorderDrag';
export { TAB_DRAG_THRESHOLD_PX } from './tabReorder';
export { matchesSearch, searchFolded } from './matchesSearch';
export {
  DesktopDragRegion,
  HeaderTitle,
  type HeaderTitleProps,
  WINDOW_DRAG_REGION_ATTRIBUTE,
  WINDOW_DRAG_REGION_PROPS,
  WindowTopBar,
  type WindowTopBarProps,
} from './WindowChrome';
export { DesktopDownloadCard, type DesktopDownloadCardProps, desktopDownloadUrl } from './DesktopDownloadCard';
export { BrandMark, BRAND_DEFAULT_NAME, type BrandFormat, type BrandMarkProps, type BrandTreatment } from './BrandMark';
export { AiQuarlentIcon, type AiQuarlentIconProps } from './AiQuarlentIcon';
export {
  CHROME_CONTROL_SIZE_CLASS,
  chromeIconButtonClassName,
  TITLEBAR_HEIGHT_CLASS,
  TOPBAR_GAP_CLASS,
  TRAFFIC_LIGHTS_SPACER_CLASS,
} from './chromeClasses';
export {
  COLUMN_MODAL_SURFACE_CLASS,
  Command,
  CommandFooter,
  CommandHeader,
  CommandItem,
  type CommandItemProps,
  CommandList,
  commandOptionClassName,
  commandPanelClassName,
  DialogCloseButton,
  DialogSurface,
  type DialogSurfaceProps,
  DialogTitleWithTooltip,
  type DialogTitleWithTooltipProps,
  dismissToast,
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  type DropdownMenuItemProps,
  DropdownMenuLabel,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuSeparator,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
  DropdownPortalContext,
  findTruncatedElement,
  GlobalTruncationTooltip,
  isTextTruncated,
  KBD_HINT_CLASS,
  ModalCloseButton,
  Popover,
  PopoverAnchor,
  PopoverContent,
  type PopoverContentProps,
  PopoverTrigger,
  resetToastsForTesting,
  Select,
  SelectContent,
  type SelectContentProps,
  SelectItem,
  type SelectItemProps,
  SelectPortalContext,
  SelectTrigger,
  type SelectTriggerProps,
  type SelectTriggerSize,
  SelectValue,
  TimestampWithTooltip,
  type TimestampWithTooltipProps,
  toast,
  TOAST_DEFAULT_DURATION_MS,
  TOAST_VISIBLE_LIMIT,
  type ToastAction,
  Toaster,
  type ToastKind,
  type ToastOptions,
  type ToastRecord,
  Tooltip,
  TooltipContent,
  type TooltipContentProps,
  TooltipProvider,
  TooltipTrigger,
  type TooltipVariant,
  TooltipVariantContext,
  TruncatedText,
  type TruncatedTextProps,
  TRUNCATION_TOOLTIP_DELAY_MS,
  TRUNCATION_TOOLTIP_GAP_PX,
  TRUNCATION_TOOLTIP_MARGIN_PX,
  useDropdownPortalContainer,
  useModalDialog,
  useSelectPortalContainer,
} from './overlays';
export { isApplePlatform, shortcutHint } from './shortcutHint';
