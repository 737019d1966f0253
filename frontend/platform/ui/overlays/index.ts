// Floating surfaces and feedback: tooltips, popovers, menus, selects, dialogs, toasts and the
// command-palette frame.
export { DropdownPortalContext, SelectPortalContext, useDropdownPortalContainer, useSelectPortalContainer } from './portalContexts';
export {
  KBD_HINT_CLASS,
  TimestampWithTooltip,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  TooltipVariantContext,
  TruncatedText,
  type TimestampWithTooltipProps,
  type TooltipContentProps,
  type TooltipVariant,
  type TruncatedTextProps,
} from './Tooltip';
export { Popover, PopoverAnchor, PopoverContent, PopoverTrigger, type PopoverContentProps } from './Popover';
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
  type DropdownMenuItemProps,
} from './DropdownMenu';
export {
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  type SelectContentProps,
  type SelectItemProps,
  type SelectTriggerProps,
  type SelectTriggerSize,
} from './Select';
export {
  COLUMN_MODAL_SURFACE_CLASS,
  DialogCloseButton,
  DialogSurface,
  DialogTitleWithTooltip,
  ModalCloseButton,
  type DialogSurfaceProps,
  type DialogTitleWithTooltipProps,
} from './Dialog';
export { useModalDialog } from './useModalDialog';
export {
  Command,
  CommandFooter,
  CommandHeader,
  CommandItem,
  CommandList,
  commandOptionClassName,
  commandPanelClassName,
  type CommandItemProps,
} from './Command';
export {
  dismissToast,
  resetToastsForTesting,
  toast,
  TOAST_DEFAULT_DURATION_MS,
  TOAST_VISIBLE_LIMIT,
  type ToastAction,
  type ToastKind,
  type ToastOptions,
  type ToastRecord,
} from './toastStore';
export { Toaster } from './Toaster';
export { GlobalTruncationTooltip } from './GlobalTruncationTooltip';
export {
  findTruncatedElement,
  isTextTruncated,
  TRUNCATION_TOOLTIP_DELAY_MS,
  TRUNCATION_TOOLTIP_GAP_PX,
  TRUNCATION_TOOLTIP_MARGIN_PX,
} from './truncation';
