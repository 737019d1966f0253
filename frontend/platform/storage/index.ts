export { getLocalStorage, readLocalStorageItem, setLocalStorageItem, type StorageLike } from './localStorage';
