// The design system: controls, overlays, layout pieces and icons.
export { AiQuarlentIcon } from './AiQuarlentIcon';
export { Alert, AlertDescription, AlertTitle } from './Alert';
export { ComposerTray } from './ComposerTray';
export { AnimatedTabList } from './AnimatedTabList';
export { Badge, type BadgeProps } from './Badge';
export { BrandMark } from './BrandMark';
export { type BusyAction, MIN_BUSY_FEEDBACK_MS, useBusyAction, waitMinimumLoading } from './useBusyAction';
export { Button } from './Button';
export { Card, CardContent, CardDescription, CardHeader } from './Card';
export { Calendar } from './Calendar';
export { Checkbox } from './Checkbox';
export { EmptyStateIcon } from './EmptyStateIcon';
export { ExpandableSearchField } from './ExpandableSearchField';
export { CHROME_CONTROL_SIZE_CLASS, chromeIconButtonClassName, TITLEBAR_HEIGHT_CLASS, TRAFFIC_LIGHTS_SPACER_CLASS } from './chromeClasses';
export { mergeClassNames } from './mergeClassNames';
export { composeRefs } from './Slot';
export { DialogCloseButton, DialogSurface, ModalCloseButton } from './overlays/Dialog';
export { ConfirmDialog } from './overlays/ConfirmDialog';
export { SideSheet } from './overlays/SideSheet';
export {
  DEFAULT_PROJECT_APPEARANCE,
  isProjectColor,
  PROJECT_COLORS,
  PROJECT_ICON_NAMES,
  type ProjectAppearance,
  type ProjectIconName,
} from './projectAppearance';
export { toast } from './overlays/toastStore';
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
} from './overlays/DropdownMenu';
export { keepFocusTakenElsewhere } from './overlays/menuCloseFocus';
export { FOCUS_RING_CLASSES, INSET_FOCUS_RING_CLASSES, TEXT_LINK_CLASSES } from './focusRing';
export { InitialsAvatar } from './InitialsAvatar';
export { Input } from './Input';
export { InputGroup, InputGroupButton, InputGroupInput } from './InputGroup';
export {
  KBD_HINT_CLASS,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  TooltipVariantContext,
} from './overlays/Tooltip';
export { Label } from './Label';
export { LoadingIndicator } from './LoadingIndicator';
export { Popover, PopoverContent, PopoverTrigger } from './overlays/Popover';
export { PROJECT_COLOR_CLASSES, PROJECT_ICONS, ProjectIcon } from './ProjectIcon';
export { RadioGroup, RadioGroupItem } from './RadioGroup';
export { ResizeHandle } from './ResizeHandle';
export { DesktopDragRegion, HeaderTitle, WindowTopBar } from './WindowChrome';
export { DesktopDownloadCard, desktopDownloadUrl } from './DesktopDownloadCard';
export {
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from './overlays/Select';
export { Skeleton } from './Skeleton';
export { StatusPill } from './StatusPill';
export { Switch } from './Switch';
export { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from './Table';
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
} from './useTableRowWindow';
export { Textarea } from './Textarea';
export { ToggleGroup, ToggleGroupItem } from './ToggleGroup';
export { useModalDialog } from './overlays/useModalDialog';
export { SurfaceTab } from './SurfaceTab';
export { SurfaceTabStrip } from './SurfaceTabStrip';
export { useTabReorderDrag, type TabDragProps } from './useTabReorderDrag';
export { matchesSearch } from './matchesSearch';
export { shortcutHint } from './shortcutHint';
