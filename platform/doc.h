// The document and the single-document template that makes document, frame and view in order.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/cmd_target.h"
#include "platform/frame.h"

class CArchive;

class CDocument : public CCmdTarget {
 public:
  virtual bool OnNewDocument();
  // Opens the file for reading and hands it to Serialize; a file error is reported and fails.
  virtual bool OnOpenDocument(const std::filesystem::path& path);
  virtual void Serialize(CArchive& ar) = 0;
  virtual void DeleteContents() {}
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }
  bool IsModified() const { return m_modified; }
  const std::filesystem::path& GetPathName() const { return m_path; }
  void SetPathName(const std::filesystem::path& path) { m_path = path; }
  const std::string& GetTitle() const { return m_docTitle; }

 protected:
  std::filesystem::path m_path;
  std::string m_docTitle;
  bool m_modified = false;
};

// What Serialize is handed: the open file and its direction.
class CFile;
class CArchive {
 public:
  CArchive(CFile* file, bool loading) : m_file(file), m_loading(loading) {}
  bool IsLoading() const { return m_loading; }
  bool IsStoring() const { return !m_loading; }
  CFile* GetFile() const { return m_file; }

 private:
  CFile* m_file;
  bool m_loading;
};

class CSingleDocTemplate {
 public:
  CSingleDocTemplate(UINT resourceId, std::function<std::unique_ptr<CDocument>()> makeDocument,
                     std::function<std::unique_ptr<CFrameWnd>()> makeFrame,
                     std::function<std::unique_ptr<CView>()> makeView);
  ~CSingleDocTemplate();

  // Makes the document, the frame and its view; a new document without a path, otherwise opens it.
  // Returns null after reporting a failure.
  CDocument* OpenDocumentFile(const std::filesystem::path* path);
  // One of the document string's line-separated fields (0 the window title).
  std::string GetDocString(int field) const;

  CDocument* Document() const { return m_document.get(); }
  CFrameWnd* Frame() const { return m_frame.get(); }
  void CloseFrame();

 private:
  UINT m_resourceId;
  std::function<std::unique_ptr<CDocument>()> m_makeDocument;
  std::function<std::unique_ptr<CFrameWnd>()> m_makeFrame;
  std::function<std::unique_ptr<CView>()> m_makeView;
  std::unique_ptr<CDocument> m_document;
  std::unique_ptr<CFrameWnd> m_frame;
};
