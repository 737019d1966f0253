// The page's local storage, read and written safely.
export { getLocalStorage, readLocalStorageItem, setLocalStorageItem, type StorageLike } from './localStorage';
